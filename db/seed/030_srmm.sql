INSERT INTO tbl_srmm (company, telephone, address, remark, day_num1, day_num2, surmoney, srmm) SELECT '美容美发店', '', '', '', '3', '30', 100, '1' WHERE NOT EXISTS (SELECT 1 FROM tbl_srmm);
